export function keyboardSuite() {}
