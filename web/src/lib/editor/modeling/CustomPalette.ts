type Entries = Record<string, unknown>;

interface Palette {
  registerProvider(provider: unknown): void;
  updateToolHighlight(name: string | null): void;
}

/** Empties the toolkit's palette: the creation bars take its place. */
export default class CustomPalette {
  static $inject = ['palette'];

  constructor(palette: Palette) {
    palette.registerProvider(this);
    // The toolkit highlights the active tool among the palette's tool entries on every tool
    // change; the emptied palette has none, and looking for them throws, which also cancels the
    // tool's drag. The tool strip's buttons stand in for those entries.
    palette.updateToolHighlight = () => {};
  }

  getPaletteEntries() {
    return (entries: Entries) => {
      for (const key of Object.keys(entries)) delete entries[key];
      return entries;
    };
  }
}
