// The unit that builds the precompiled header shared by the test executables.
