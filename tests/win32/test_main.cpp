// The window tests' program: visual styles and per-monitor DPI as verdaxo.exe has
// them (its manifest), common controls registered, then GoogleTest.

#include <windows.h>
// (after windows.h, whose types it uses)
#include <commctrl.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
