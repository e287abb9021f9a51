#pragma once

// Keeps the GL driver's shared libraries mapped until the process ends. SDL unloads them at
// shutdown, and the driver's own small allocations then show up in leak checkers as leaks in
// an unknown module that no suppression can name; pinned, they are attributed to the driver.
class GlDriverPin {
public:
    // Call once a GL context exists (the driver is loaded by then). Safe to call again.
    static void PinLoadedDrivers();
};
