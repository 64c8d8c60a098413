// Headers that nearly every test and benchmark includes, compiled once per build.
#pragma once

#include "pch/app.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
