// A program that links glyphsmith_core and nothing else: the shared libraries it needs are
// the ones the core brings along.

int main()
{
    return 0;
}
