// The page's options, from its query string (a page has no command line):
//   ?autoplay=1&levels=N&seed=S&log=1&record=1&devtools=1
// A value that does not read is left out with a note for the console, and the game starts.
#pragma once

#include "app/GameApp.h"

#include <string>
#include <string_view>
#include <vector>

struct PageOptions {
    GameOptions game;
    bool log = false;
    bool record = false; // developer: record the input, offered as a download
};

PageOptions optionsFromQuery(std::string_view query, std::vector<std::string>& notes);
