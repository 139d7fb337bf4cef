// The video players' timing: a movie played through MoviePlayer on the wall clock, as the window
// plays it without a sound device. For each frame shown, how late it came after its time (the
// clock's media time minus the frame's), and how many frames were dropped for being late.
//
//   quill_bench_player MOVIE [SECONDS]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "media/MoviePlayer.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quill_bench_player MOVIE [SECONDS]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    quill::MoviePlayer player;
    if (const QString e = player.open(QString::fromLocal8Bit(argv[1])); !e.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(e));
        return 1;
    }
    const double period = player.frameTime();
    double worst = 0, total = 0;
    int shown = 0;
    QObject::connect(&player, &quill::MoviePlayer::newFrame, [&](const QImage&, qint64 position) {
        if (!player.isPlaying())
            return;
        const double late = double(player.clockTime() - position);
        worst = std::max(worst, late);
        total += late;
        ++shown;
    });
    // A movie shorter than the time asked is played again from the start.
    QElapsedTimer wall;
    wall.start();
    QObject::connect(&player, &quill::MoviePlayer::playbackComplete, [&] {
        if (wall.elapsed() < seconds * 1000)
            player.play();
        else
            app.quit();
    });
    QTimer::singleShot(int(seconds * 1000), &app, &QCoreApplication::quit);
    player.play();
    app.exec();
    std::printf("%s: %dx%d at %.2f fps, %.1f s played: %d frames shown, %d dropped; lateness "
                "mean %.2f ms, worst %.2f ms (%.2f frame periods)\n",
                argv[1], player.reader().frameSize().width(), player.reader().frameSize().height(),
                player.reader().frameRate(), wall.elapsed() / 1000.0, shown, player.skippedFrames(),
                shown ? total / shown / 1e4 : 0.0, worst / 1e4, worst / period);
    return 0;
}
