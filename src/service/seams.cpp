#include "service/seams.h"

#include "service/mesajistegi.h"

#include <QDesktopServices>
#include <QHostAddress>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <cstdlib>

namespace zelvora {

namespace {
Q_LOGGING_CATEGORY(lcSeams, "zelvora.seams", QtWarningMsg)
Seams realSeams;
// Workers read it while the UI thread may have installed a test's double.
std::atomic<Seams *> installed = nullptr;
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

// Without a desktop nobody can answer: the program's window installs the
// desktop's seams, and whatever runs without them (a tool, a test that forgot)
// says so in the log and takes the safe way out.
QString Seams::saveFileName(QWidget *, const QString &caption, const QString &, const QString &)
{
    qCWarning(lcSeams) << "no file dialog without a desktop:" << caption;
    return QString();
}

int Seams::execMessageDialog(const MesajIstegi &request)
{
    qCWarning(lcSeams) << "no message dialog without a desktop:" << request.text;
    const MesajDugmesiBilgisi *kacis = request.button(request.escapeButton);
    return kacis ? kacis->result : int(mrNone);
}

void Seams::showMessage(const QString &text)
{
    qCWarning(lcSeams) << "no message box without a desktop:" << text;
}

void Seams::showErrorBox(const QString &text)
{
    qCWarning(lcSeams) << "no error box without a desktop:" << text;
}

void Seams::playSound(SystemSound sound)
{
    Q_UNUSED(sound)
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
