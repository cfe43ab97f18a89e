#include "windows/startup.h"

int main(int argc, char** argv) {
    return ostrilo::runApplication(argc, argv);
}
