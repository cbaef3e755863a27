// The window unit: include this to get TfrmMain and what its users need with it.
#pragma once

#include "MainForm/main_form.h"
#include "MainForm/main_form_texts.h"
#include "MainForm/qt_synchronizer.h"
