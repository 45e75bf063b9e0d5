#pragma once

// A file's bytes as the tests write and read them, past any decoding.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace zeph::test {

// The whole file, or "(none)" when it cannot be opened.
inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace zeph::test
