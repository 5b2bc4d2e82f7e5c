// Paths the tests need: the source tree and the built executable.
