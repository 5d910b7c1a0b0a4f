#pragma once

#include <QByteArray>
#include <QList>
#include <QSslConfiguration>

// `base` with the PEM certificates of `extraRootsPem` trusted as roots besides its own.
QSslConfiguration withExtraRoots(QSslConfiguration base, const QList<QByteArray> &extraRootsPem);
