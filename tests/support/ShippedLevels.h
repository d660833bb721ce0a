// The shipped levels, as the tests that run one per level list them. Every test process
// registers those tests, so listing reads the index alone and each test loads its own level.
#pragma once

#include <string>
#include <vector>

// The folder of the shipped levels and their index.
std::string shippedLevelFolder();
// The level files the index names, in its order; none when it cannot be read.
std::vector<std::string> shippedLevelFiles();
