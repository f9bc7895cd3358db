// Entry point of the form tests: one offscreen QApplication for the whole
// program, and the strict seams in force from the start.
#include "seam_script.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    seams() = strict_seams();
    return RUN_ALL_TESTS();
}
