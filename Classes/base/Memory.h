#pragma once
// Free memory as the debug read-out shows it. The figure is not measured on this platform and
// reads as 0 throughout.

class Memory {
public:
    static double getAvailableBytes() { return 0.0; }
    static double getAvailableKiloBytes() { return getAvailableBytes() / 1024.0; }
    static double getAvailableMegaBytes() { return getAvailableKiloBytes() / 1024.0; }
};
