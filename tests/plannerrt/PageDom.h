// The page's DOM as a browser serialized it, read back: every element's
// tag, its id, class and title, its text, and for the page's boxes the place
// the style sheet's id rules give them, in page coordinates.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "vcl/Graphics.h"

struct TDomBox {
  std::string Id;
  std::string Class;
  std::string Title;
  // The text of the box and everything inside it, references decoded.
  std::string Text;
  TRect Bounds;
};

struct TPageDom {
  // The names of every element's tag.
  std::set<std::string> Tags;
  std::vector<TDomBox> Boxes;
};

// Reads the serialization: tags and attributes as a browser writes them
// (double quotes, character references for "&", "<", ">", quotes and the
// no-break space), the <style> element's "#id{left:..px;top:..px;
// width:..px;height:..px;border:Npx ...}" rules placing the <div> boxes, each
// inside its parent's border.
TPageDom ReadPageDom(const std::string& Dom);
