namespace TestHarness {}
