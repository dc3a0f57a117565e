type Entries = Record<string, unknown>;

/** Empties the toolkit's palette: the creation bars take its place. */
export default class CustomPalette {
  static $inject = ['palette'];

  constructor(palette: { registerProvider(provider: unknown): void }) {
    palette.registerProvider(this);
  }

  getPaletteEntries() {
    return (entries: Entries) => {
      for (const key of Object.keys(entries)) delete entries[key];
      return entries;
    };
  }
}
