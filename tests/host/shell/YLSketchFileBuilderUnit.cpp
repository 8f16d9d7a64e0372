// The model suite's in-memory archive builder, compiled into this suite as well.
#include "host/model/YLSketchFileBuilder.cpp"
