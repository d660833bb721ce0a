// Developer tools, compiled into development builds (SCOOPTOSS_DEVTOOLS) and switched on in
// release builds by --devtools. None of them is needed for play.
//
// ScreenShot: space pauses (time scale 0), A resumes, the middle mouse button saves a PNG
// (when usingSingleScreenShot) as <product>_Screenshot/<w>x<h>/<w>x<h>_<guid>.png beside the
// data folder. The front end that draws sets `capture`; without it nothing is written.
#pragma once

#include "core/BaseBehaviour.h"

#include <functional>
#include <string>

class ScreenShot : public BaseBehaviour {
public:
    bool usingSingleScreenShot = false;
    bool isShooting = false; // while true every key is ignored; nothing sets it

    // Writes the current frame to `path`; false when it could not.
    static inline std::function<bool(const std::string& path)> capture;
    // The application's data folder: the "/Assets" part of it is where the screenshot folder
    // goes. Default: "Assets" in the working folder.
    static inline std::string dataPath;
    static inline std::string productName = "ScoopToss";

    // The saved file's path, or empty when nothing was written.
    std::string Shoot();
    static void ShowTxt(const std::string& txt);
    // The folder Shoot writes to for a screen of this size.
    static std::string Folder(int width, int height);

protected:
    void onUpdate() override;
};

// A random GUID in its standard 36-character form (8-4-4-4-12 lower-case hex digits).
std::string NewGuid();
