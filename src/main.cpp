#include "base/time_zone.h"
#include "windows/start/startup.h"

int main(int argc, char** argv) {
    ostrilo::settleTimeZone();
    return ostrilo::runApplication(argc, argv);
}
