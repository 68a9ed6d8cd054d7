// Frame-time benchmarks of the desktop renderer.
int main() { return 0; }
