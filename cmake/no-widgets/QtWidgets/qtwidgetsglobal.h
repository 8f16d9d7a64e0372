// Found before Qt's own on the include path of every module without widgets: each widget header
// includes this one first.
#error "a logic module includes a widget header; widgets belong to the UI kit, the pages and the top"
