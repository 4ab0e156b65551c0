// Entry point of the `velmora` program: everything lives in app::run.
#include "app/app.h"

int main(int argc, char** argv) { return app::run(argc, argv); }
