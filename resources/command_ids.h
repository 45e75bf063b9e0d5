#pragma once

namespace zeph {

// Command numbers of the menus and the accelerator table.
enum CommandId : int {
    ID_EDIT_FIELD = 32771,
    ID_EDIT_CHARGE = 32772,
    ID_EDIT_START = 32773,
    ID_EDIT_GOAL = 32774,
    ID_GAME_START = 32775,
    ID_GAME_STOP = 32776,
    ID_EDIT_LOCK = 32777,
    ID_TOGGLE_OVERLAY = 32779,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_MRU_FILE1 = 57616,
    ID_FILE_MRU_FILE10 = 57625,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_PASTE_SPECIAL = 57639,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_OLE_INSERT_NEW = 57856,
    ID_OLE_EDIT_LINKS = 57857,
    ID_OLE_VERB_FIRST = 57872,
    ID_VIEW_STATUS_BAR = 59393,

    // The player's window's own commands.
    ID_COURSE_LIST = 33001,
    ID_COURSE_NEXT = 33002,
    ID_COURSE_PREVIOUS = 33003,
    ID_COURSE_WATCH_PAR = 33004,
    ID_COURSE_WATCH_BEST = 33005,
    ID_COURSE_GHOSTS = 33006,
    ID_COURSE_HINT = 33007,
    ID_COURSE_OPEN = 33009,
    ID_COURSE_NOTE = 33031,
    ID_HELP_HOW_TO_PLAY = 33010,
    ID_HELP_LANGUAGE = 33011,
    ID_VIEW_FIELD_ARROWS = 33020,
    ID_VIEW_POTENTIAL_MAP = 33021,
    ID_VIEW_REGION_TURNS = 33022,
    ID_VIEW_COAST = 33023,
    ID_VIEW_PARTICLE_FORCE = 33024,
};

// The popups of the menu bar, named in the menu data so that code finds a popup by its id and
// never by its displayed text. No command has one of these numbers.
enum PopupId : int {
    POPUP_FILE = 1,
    POPUP_EDIT = 2,
    POPUP_VIEW = 3,
    POPUP_EDIT_DEFAULT = 4,
    POPUP_HELP = 5,
    POPUP_COURSE = 6,
};

}  // namespace zeph
