// The headless host; filled in with the command line.
