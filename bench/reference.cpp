// The smallest Qt 6 Widgets window of the same kind, for comparison: one
// menu bar, one group box, a few labels, two fields and a button, with
// Chinese captions in the default font, as a Chinese calculator has.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

#ifdef QUIT_AFTER_FIRST_PAINT
#include "quit_after_first_paint.h"
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Reference");
    window.menuBar()->addMenu("计算")->addAction("退出");
    window.menuBar()->addMenu("帮助");
    auto *client = new QWidget;
    client->setFixedSize(333, 339);
    window.setCentralWidget(client);
    auto *box = new QGroupBox("计算器", client);
    box->setGeometry(8, 8, 305, 313);
    new QLabel("第一个数值：", box);
    (new QLineEdit(box))->move(190, 40);
    (new QLabel("第二个数值：", box))->move(10, 100);
    (new QLineEdit(box))->move(190, 100);
    (new QLabel("结果：", box))->move(10, 170);
    (new QPushButton("计算", box))->move(190, 260);
#ifdef QUIT_AFTER_FIRST_PAINT
    window.installEventFilter(new QuitAfterFirstPaint(&window));
#endif
    window.show();
    return app.exec();
}
