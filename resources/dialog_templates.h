#pragma once

#include <span>
#include <string_view>

#include "model/translatable.h"

namespace zeph {

// Dialog templates as data. Positions and sizes are in dialog units of the template's font;
// the size is that of the client area. Every template is a popup with caption, close box and
// modal frame, placed at (0, 0) so that it opens centred over its owner. Controls are listed in
// template order, which is also the tab order.
enum class ControlKind {
    DefaultButton,  // default push button, tab stop
    Button,         // push button, tab stop
    Label,          // left-aligned static text, no tab stop
    Edit,           // single-line, left-aligned, bordered, scrolls horizontally, tab stop
    Icon,           // static icon; text holds the icon's resource number
};

// The context the templates' captions, labels and button texts are translated under.
inline constexpr const char* DIALOG_TEXT_CONTEXT = "zeph::Dialogs";

inline constexpr int IDC_STATIC = -1;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

struct DialogControl {
    ControlKind kind;
    int id;  // IDC_STATIC for labels and icons
    int x, y, cx, cy;
    std::string_view text;  // UTF-8; empty for inputs
};

struct DialogTemplate {
    int id;
    std::string_view caption;
    int cx, cy;
    std::string_view font_family;
    int font_points;
    std::span<const DialogControl> controls;
};

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_CHARGE = 130;
inline constexpr int IDD_START = 131;
inline constexpr int IDD_GOAL = 132;
inline constexpr int IDD_FIELD = 133;

inline constexpr std::string_view DIALOG_FONT = "ＭＳ Ｐゴシック";
inline constexpr int DIALOG_FONT_POINTS = 9;

namespace dialog_data {

using K = ControlKind;

inline constexpr DialogControl ABOUT_CONTROLS[] = {
    {K::Icon, IDC_STATIC, 13, 18, 20, 20, "128"},
    {K::Label, IDC_STATIC, 40, 13, 156, 8,
     QT_TRANSLATE_NOOP("zeph::Dialogs", "Zeph\u3000Version 1.60")},
    {K::Label, IDC_STATIC, 46, 30, 140, 8,
     QT_TRANSLATE_NOOP("zeph::Dialogs", "Windows95 Application  Free Software")},
    {K::Label, IDC_STATIC, 46, 48, 140, 8,
     QT_TRANSLATE_NOOP("zeph::Dialogs", "Copyright (C) Zeph developers")},
    {K::Icon, IDC_STATIC, 13, 53, 20, 20, "130"},
    {K::Label, IDC_STATIC, 46, 67, 134, 8, QT_TRANSLATE_NOOP("zeph::Dialogs", "Zeph developers")},
    {K::DefaultButton, IDOK, 51, 91, 101, 14, QT_TRANSLATE_NOOP("zeph::Dialogs", "OK")},
};

inline constexpr DialogControl CHARGE_CONTROLS[] = {
    {K::DefaultButton, IDOK, 7, 34, 50, 14, QT_TRANSLATE_NOOP("zeph::Dialogs", "OK")},
    {K::Button, IDCANCEL, 66, 34, 38, 14, QT_TRANSLATE_NOOP("zeph::Dialogs", "ｷｬﾝｾﾙ")},
    {K::Label, IDC_STATIC, 7, 7, 51, 9, QT_TRANSLATE_NOOP("zeph::Dialogs", "点電荷の大きさ")},
    {K::Edit, 1000, 66, 7, 40, 14, ""},
};

inline constexpr DialogControl START_CONTROLS[] = {
    {K::Edit, 1000, 46, 7, 30, 14, ""},
    {K::Edit, 1002, 91, 7, 29, 14, ""},
    {K::Edit, 1003, 58, 33, 40, 14, ""},
    {K::Edit, 1004, 45, 55, 30, 14, ""},
    {K::Edit, 1001, 90, 55, 30, 14, ""},
    {K::DefaultButton, IDOK, 7, 110, 50, 14, QT_TRANSLATE_NOOP("zeph::Dialogs", "OK")},
    {K::Button, IDCANCEL, 79, 110, 41, 14, QT_TRANSLATE_NOOP("zeph::Dialogs", "ｷｬﾝｾﾙ")},
    {K::Label, IDC_STATIC, 7, 36, 33, 8, QT_TRANSLATE_NOOP("zeph::Dialogs", "電荷")},
    {K::Label, IDC_STATIC, 7, 7, 22, 8, QT_TRANSLATE_NOOP("zeph::Dialogs", "初速度")},
    {K::Label, IDC_STATIC, 79, 13, 8, 8, QT_TRANSLATE_NOOP("zeph::Dialogs", " ,")},
    {K::Label, IDC_STATIC, 7, 58, 30, 8, QT_TRANSLATE_NOOP("zeph::Dialogs", "加速能力")},
    {K::Label, IDC_STATIC, 79, 59, 8, 8, QT_TRANSLATE_NOOP("zeph::Dialogs", " ,")},
    {K::Label, IDC_STATIC, 7, 81, 75, 8,
     QT_TRANSLATE_NOOP("zeph::Dialogs", "空気抵抗(速度100あたり)")},
    {K::Edit, 1005, 84, 77, 36, 14, ""},
};

inline constexpr DialogControl GOAL_CONTROLS[] = {
    {K::Edit, 1003, 48, 7, 40, 14, ""},
    {K::DefaultButton, IDOK, 7, 36, 50, 14, QT_TRANSLATE_NOOP("zeph::Dialogs", "OK")},
    {K::Button, IDCANCEL, 67, 35, 41, 14, QT_TRANSLATE_NOOP("zeph::Dialogs", "ｷｬﾝｾﾙ")},
    {K::Label, IDC_STATIC, 7, 7, 27, 8, QT_TRANSLATE_NOOP("zeph::Dialogs", "半径")},
};

inline constexpr DialogControl REGION_CONTROLS[] = {
    {K::Edit, 1003, 68, 7, 40, 14, ""},
    {K::Edit, 1000, 68, 33, 40, 14, ""},
    {K::DefaultButton, IDOK, 7, 64, 50, 14, QT_TRANSLATE_NOOP("zeph::Dialogs", "OK")},
    {K::Button, IDCANCEL, 67, 64, 41, 14, QT_TRANSLATE_NOOP("zeph::Dialogs", "ｷｬﾝｾﾙ")},
    {K::Label, IDC_STATIC, 7, 7, 27, 8, QT_TRANSLATE_NOOP("zeph::Dialogs", "半径")},
    {K::Label, IDC_STATIC, 7, 37, 40, 8, QT_TRANSLATE_NOOP("zeph::Dialogs", "磁界の強さ")},
};

}  // namespace dialog_data

inline constexpr DialogTemplate ABOUT_TEMPLATE = {
    IDD_ABOUTBOX,
    QT_TRANSLATE_NOOP("zeph::Dialogs", "ﾊﾞｰｼﾞｮﾝ情報(Zeph)"),
    207,
    123,
    DIALOG_FONT,
    DIALOG_FONT_POINTS,
    dialog_data::ABOUT_CONTROLS};
inline constexpr DialogTemplate CHARGE_TEMPLATE = {IDD_CHARGE,
                                                   QT_TRANSLATE_NOOP("zeph::Dialogs", "点電荷"),
                                                   113,
                                                   55,
                                                   DIALOG_FONT,
                                                   DIALOG_FONT_POINTS,
                                                   dialog_data::CHARGE_CONTROLS};
inline constexpr DialogTemplate START_TEMPLATE = {
    IDD_START,
    QT_TRANSLATE_NOOP("zeph::Dialogs", "スタート地点"),
    127,
    131,
    DIALOG_FONT,
    DIALOG_FONT_POINTS,
    dialog_data::START_CONTROLS};
inline constexpr DialogTemplate GOAL_TEMPLATE = {IDD_GOAL,
                                                 QT_TRANSLATE_NOOP("zeph::Dialogs", "ゴール地点"),
                                                 115,
                                                 57,
                                                 DIALOG_FONT,
                                                 DIALOG_FONT_POINTS,
                                                 dialog_data::GOAL_CONTROLS};
inline constexpr DialogTemplate REGION_TEMPLATE = {IDD_FIELD,
                                                   QT_TRANSLATE_NOOP("zeph::Dialogs", "磁界領域"),
                                                   115,
                                                   85,
                                                   DIALOG_FONT,
                                                   DIALOG_FONT_POINTS,
                                                   dialog_data::REGION_CONTROLS};

}  // namespace zeph
