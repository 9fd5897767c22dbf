// A form of a class the designer lacks, as an application stores it: two
// panels of an unknown class, the first holding a toolkit button, and two
// edit boxes; the tests that rearrange and move components start from it.
#pragma once

#include "rtl/SysUtils.h"

inline const String OrdersForm =
    "object Form1: TForm1\n"
    "  Caption = 'Orders'\n"
    "  ClientHeight = 300\n"
    "  ClientWidth = 400\n"
    "  object Panel1: TPanel\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 200\n"
    "    Height = 100\n"
    "    object Button1: TButton\n"
    "      Left = 16\n"
    "      Top = 24\n"
    "      Width = 75\n"
    "      Height = 25\n"
    "      Caption = 'OK'\n"
    "    end\n"
    "  end\n"
    "  object Panel2: TPanel\n"
    "    Left = 8\n"
    "    Top = 120\n"
    "    Width = 200\n"
    "    Height = 100\n"
    "  end\n"
    "  object Edit1: TEdit\n"
    "    Left = 220\n"
    "    Top = 8\n"
    "    Width = 121\n"
    "    Height = 21\n"
    "  end\n"
    "  object Edit2: TEdit\n"
    "    Left = 220\n"
    "    Top = 40\n"
    "    Width = 121\n"
    "    Height = 21\n"
    "  end\n"
    "end\n";
