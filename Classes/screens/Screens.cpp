#include "screens/Screens.h"

BaseScene* (*Screens::createMatch)(int stage) = nullptr;
BaseScene* (*Screens::createMap)() = nullptr;
