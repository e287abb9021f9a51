/*
 * Walks the shared objects loaded in the process, picks those whose path matches a GL driver name
 * and reopens them so they stay mapped. Paths are gathered first, so that no dlopen runs inside
 * the loader's own callback.
 */
#include "platform/render/GlDriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace {

bool IsDriverLibrary(const std::string& path) {
    for (const char* part : {"/dri/", "libgallium", "libLLVM", "mesa", "libGL", "libEGL", "libglapi"}) {
        if (path.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

void GlDriverPin::PinLoadedDrivers() {
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The main program is reported with an empty name; there is no path to reopen.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &paths);
    for (const auto& path : paths) {
        // RTLD_NOLOAD: only take a reference on what is already there; NODELETE keeps it mapped.
        if (IsDriverLibrary(path)) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}
