// Where a component stands inside the one it is stored in, whatever its
// class: a web control's and a toolkit control's Left, Top, Width and
// Height, and the same four numbers as a placeholder keeps them from its
// file (a component of a class the designer lacks is a visual control when
// its file states all four).
#pragma once

#include "rtl/Classes.h"
#include "rtl/KeptProperties.h"
#include "vcl/Graphics.h"

// False, Bounds untouched, for a component without a place of its own.
bool GetComponentBounds(const TComponent* C, TRect& Bounds);
// Moves and sizes C. A placeholder's four kept values take the new numbers
// (each still where the file has it); everything else it keeps stays as it
// was.
void SetComponentBounds(TComponent* C, const TRect& Bounds);
// The size of the page a form's controls stand on: a web form's Width and
// Height, and for a form of a class the designer lacks the ClientWidth and
// ClientHeight its file states, else Width and Height, else, when it has a
// caption or controls, a default size that holds its controls. False for a
// root without a page.
bool GetPageSize(const TComponent* Root, Integer& Width, Integer& Height);
constexpr Integer DefaultPageWidth = 640;
constexpr Integer DefaultPageHeight = 480;
