// Start-up: from starting the program to its login window on the screen,
// beside an empty Qt window (the baseline) and the same empty window with Qt
// WebEngine linked in (what linking the browser into the program used to
// cost). Each program ends itself once its window is painted; runs are
// interleaved. Run it under the display to measure (for example Xvfb with
// QT_QPA_PLATFORM=xcb); offscreen works too but skips the window system.
//
//   bench_acilis [runs]      (default 21; medians and ratios to the empty window)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds from start to exit; negative when the program failed.
double olc(const QString &program)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELVORA_ACILIS_OLCUMU"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 21;
    const QString dir = QCoreApplication::applicationDirPath();
    const struct
    {
        const char *ad;
        QString yol;
    } programlar[] = {
        {"empty Qt window", dir + QStringLiteral("/acilis_bos")},
        {"empty window + Qt WebEngine linked", dir + QStringLiteral("/acilis_bos_webengine")},
        {"zelvora: login window", dir + QStringLiteral("/../src/app/zelvora")},
    };
    constexpr int n = int(std::size(programlar));
    std::vector<double> sureler[n];
    for (int r = 0; r < runs; ++r) {
        for (int i = 0; i < n; ++i) {
            const double ms = olc(programlar[i].yol);
            if (ms < 0) {
                std::fprintf(stderr, "%s did not start and end: %s\n", programlar[i].ad,
                             qPrintable(programlar[i].yol));
                return 1;
            }
            sureler[i].push_back(ms);
        }
    }
    const double taban = median(sureler[0]);
    std::printf(
        "platform: %s, %d runs each, interleaved\n\n%-38s %10s %14s\n",
        qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("(default)")).toLocal8Bit().constData(), runs,
        "", "median ms", "x empty window");
    for (int i = 0; i < n; ++i) {
        const double m = median(sureler[i]);
        std::printf("%-38s %10.1f %14.2f\n", programlar[i].ad, m, m / taban);
    }
    return 0;
}
