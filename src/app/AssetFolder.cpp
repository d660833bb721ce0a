/*
 * Reads the program's own path from the /proc/self/exe link, so the working directory plays no
 * part; a link that cannot be read gives "".
 */
#include "app/AssetFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string findAssetFolder() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return "";
    for (fs::path dir : {exe.parent_path() / "assets",
                         (exe.parent_path() / SCOOPTOSS_INSTALLED_DATA).lexically_normal()})
        if (fs::is_directory(dir / "levels", error)) return dir.string();
    return "";
}
