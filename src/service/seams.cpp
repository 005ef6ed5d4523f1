#include "service/seams.h"

#include "service/mesajgoster.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHostAddress>
#include <QHostInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <cstdlib>

namespace zelvora {

namespace {
Seams realSeams;
// Workers read it while the UI thread may have installed a test's double.
std::atomic<Seams *> installed = nullptr;

// The caption the toolkit's own boxes carry: the application title.
QString applicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}
} // namespace

Seams::~Seams() = default;

QString QtDosyaSuzgeci(const QString &filter)
{
    const QStringList parcalar = filter.split(QLatin1Char('|'));
    QStringList suzgecler;
    for (qsizetype i = 0; i + 1 < parcalar.size(); i += 2)
        suzgecler << parcalar.at(i) + QStringLiteral(" (") + parcalar.at(i + 1) + QLatin1Char(')');
    // A name with no pattern after it is taken as it stands.
    if (parcalar.size() % 2 == 1 && !parcalar.constLast().isEmpty())
        suzgecler << parcalar.constLast();
    return suzgecler.join(QStringLiteral(";;"));
}

QString Seams::saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                            const QString &filter)
{
    // Qt would read "Excel|*.xls*" as one pattern and list no workbook.
    return QFileDialog::getSaveFileName(parent, caption, directory, QtDosyaSuzgeci(filter));
}

int Seams::execMessageDialog(const MesajIstegi &request)
{
    return MesajFormuCalistir(request);
}

void Seams::showMessage(const QString &text)
{
    OdakKoruyucu odak;
    // The window it stays in front of may close meanwhile and take the box along.
    QPointer<TDuzMesajKutusu> kutu = new TDuzMesajKutusu(text, odak.pencere());
    kutu->exec();
    delete kutu;
}

void Seams::showErrorBox(const QString &text)
{
    OdakKoruyucu odak;
    QPointer<QMessageBox> kutu = new QMessageBox(QMessageBox::Critical, applicationTitle(), text,
                                                 QMessageBox::NoButton, odak.pencere());
    // Error texts come from the server and the network; never read them as markup.
    kutu->setTextFormat(Qt::PlainText);
    kutu->addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    kutu->setWindowModality(Qt::ApplicationModal);
    QTimer::singleShot(0, kutu, [kutu] { OneGetir(kutu); });
    kutu->exec();
    delete kutu;
}

void Seams::playSound(SystemSound sound)
{
    // Linux desktops have no per-kind system sounds; the bell is what there is.
    Q_UNUSED(sound)
    QApplication::beep();
}

void Seams::sleepMs(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(qMax(0, milliseconds)));
}

void Seams::terminate(int exitCode)
{
    std::_Exit(exitCode);
}

bool Seams::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool Seams::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

Dagitim Seams::dagitim() const
{
    return Dagitim{};
}

QString Seams::computerName() const
{
    // The server's column is as wide as a NetBIOS name.
    return QSysInfo::machineHostName().left(15);
}

QString Seams::userName() const
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name;
}

QString Seams::localIp() const
{
    const QHostInfo host = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress &address : host.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return QStringLiteral("127.0.0.1");
}

QString Seams::workstationId() const
{
    return QString();
}

Seams &Seams::current()
{
    Seams *seams = installed.load(std::memory_order_acquire);
    return seams ? *seams : realSeams;
}

void Seams::install(Seams *seams)
{
    installed.store(seams, std::memory_order_release);
}

} // namespace zelvora
