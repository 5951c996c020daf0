// Process entry: only scans the arguments and hands over to the tool server or the desktop shell.
int main() { return 0; }
