#!/usr/bin/env bash
# Makes packaging/org.zebrune.Zebrune.ico, the icon of zebrune.exe, from the
# program's SVG icon: each size is drawn by Qt's SVG renderer of this
# machine (a small program compiled for the purpose) and ImageMagick joins
# them into one ICO. Run again when the SVG changes; the ICO is kept in the
# tree, so that the Windows build needs neither.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/render.cpp" <<'CPP'
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// render SVG FOLDER SIZE...: FOLDER/SIZE.png for each size.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        if (!image.save(QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(size)))
            return 1;
    }
    return 0;
}
CPP
# shellcheck disable=SC2046
g++ -std=c++17 -fPIC "$work/render.cpp" -o "$work/render" $(pkg-config --cflags --libs Qt6Gui Qt6Svg)
sizes=(16 24 32 48 64 256)
QT_QPA_PLATFORM=offscreen "$work/render" packaging/org.zebrune.Zebrune.svg "$work" "${sizes[@]}"
convert $(printf "$work/%s.png " "${sizes[@]}") packaging/org.zebrune.Zebrune.ico
