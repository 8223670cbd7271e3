// The bare start the program's start is measured against: a Qt program that shows an empty window and
// says so once the window has been painted, started the same way as the program (offscreen, a process of
// its own).

#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

#include <iostream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 768);
    zkwbench::FirstPaint mark(&window, false, [] {
        std::cout << "shown" << std::endl;
        QApplication::exit(0);
    });
    window.show();
    return app.exec();
}
