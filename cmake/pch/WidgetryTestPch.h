#include "WidgetryPch.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
