// A subsystem with no unit yet still builds a library.
