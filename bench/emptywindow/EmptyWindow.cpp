// The bare start the program's start is measured against: a Qt program that shows an empty window and
// says so once the window is up, started the same way as the program (offscreen, a process of its own).

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <iostream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1024, 768);
    window.show();
    QTimer::singleShot(0, &window, [] {
        std::cout << "shown" << std::endl;
        QApplication::exit(0);
    });
    return app.exec();
}
