/*
 * Runs the GoogleTest suite under a QCoreApplication and finishes pending model work before that
 * application is destroyed.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "model/core/PendingWork.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    tarvik::model::finishPendingWork();
    return result;
}
