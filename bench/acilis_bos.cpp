// The baseline of bench_acilis: an empty Qt window that ends as soon as it is
// on the screen, the same way the program does under ZELVORA_ACILIS_OLCUMU.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

class BosPencere final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QTimer::singleShot(0, [] { ::_exit(0); });
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BosPencere pencere;
    pencere.resize(640, 480);
    pencere.show();
    return app.exec();
}
