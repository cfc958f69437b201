// Precompiled for the test programs: the widget set and the test frameworks.
#pragma once

#include "qtwidgets.h"

#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
