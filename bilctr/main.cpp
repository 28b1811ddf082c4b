// The program's own menus are added to mainPart as they are built; until
// then the start-up hands straight over to the exit program.
#include "frame/ProgramRunner.h"

int main() { return kw::frame::RunProgram(kw::frame::BilctrProfile(), nullptr); }
