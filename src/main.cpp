#include "platform/core/Log.h"

int main(int, char**) {
    Log::Info("#Paring# starting");
    return 0;
}
