import { describe, expect, it } from 'vitest';
import { get } from 'svelte/store';
import { APP_STATE_KEY, createAppStore, type KeyValueStorage } from '../../src/lib/stores/appStore';

function memoryStorage(initial?: string): KeyValueStorage & { text(): string | null } {
  let value: string | null = initial ?? null;
  return {
    getItem: (key) => (key === APP_STATE_KEY ? value : null),
    setItem: (key, v) => {
      if (key === APP_STATE_KEY) value = v;
    },
    text: () => value
  };
}

describe('loading the stored preferences', () => {
  it.each([
    ['nothing stored', undefined, { activePanel: null, recentFiles: [], zoom: 1 }],
    ['an empty text', '', { activePanel: null, recentFiles: [], zoom: 1 }],
    ['text that is not JSON', '{nope', { activePanel: null, recentFiles: [], zoom: 1 }],
    ['the JSON literal null', 'null', { activePanel: null, recentFiles: [], zoom: 1 }],
    ['a JSON number', '42', { activePanel: null, recentFiles: [], zoom: 1 }],
    ['only panelVisible', '{"panelVisible":true}', { activePanel: 'properties' }],
    ['only libraryVisible', '{"libraryVisible":true}', { activePanel: 'library' }],
    ['null panel, both legacy flags', '{"activePanel":null,"panelVisible":true,"libraryVisible":true}', { activePanel: 'properties' }],
    ['a stored panel over a legacy flag', '{"activePanel":"library","panelVisible":true}', { activePanel: 'library' }],
    ['a truthy legacy flag that is not true', '{"panelVisible":1}', { activePanel: null }],
    ['a stored zoom', '{"zoom":1.5,"recentFiles":null}', { zoom: 1.5, recentFiles: [] }]
  ])('%s', (_, stored, expected) => {
    const storage = memoryStorage(stored);
    expect(get(createAppStore(storage))).toMatchObject(expected);
    expect(storage.text()).toBe(stored ?? null); // loading writes nothing back
  });

  it('gives the defaults when the storage cannot be read', () => {
    const broken = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {}
    };
    expect(get(createAppStore(broken))).toEqual({ recentFiles: [], activePanel: null, zoom: 1 });
  });
});

describe('writing the preferences', () => {
  it('stores exactly three members in order and drops the legacy ones', () => {
    const storage = memoryStorage('{"panelVisible":true,"zoom":2}');
    const store = createAppStore(storage, () => 1000);
    store.toggleLibrary();
    expect(storage.text()).toBe('{"recentFiles":[],"activePanel":"library","zoom":2}');
    store.addRecentFile('C:\\Work\\a.vyr');
    expect(storage.text()).toBe(
      '{"recentFiles":[{"path":"C:\\\\Work\\\\a.vyr","name":"a.vyr","openedAt":1000}],"activePanel":"library","zoom":2}'
    );
  });

  it.each([
    [null, 'togglePanel', 'properties'],
    ['properties', 'togglePanel', null],
    ['library', 'togglePanel', 'properties'],
    [null, 'toggleLibrary', 'library'],
    ['library', 'toggleLibrary', null],
    ['properties', 'toggleLibrary', 'library']
  ] as const)('from %s, %s opens %s', (from, op, to) => {
    const store = createAppStore(memoryStorage(JSON.stringify({ activePanel: from })));
    store[op]();
    expect(get(store).activePanel).toBe(to);
  });

  it('keeps the new state in memory when the write fails', () => {
    const store = createAppStore({
      getItem: () => null,
      setItem: () => {
        throw new Error('quota');
      }
    });
    store.togglePanel();
    expect(get(store).activePanel).toBe('properties');
  });

  it('notifies observers after every operation, also without a change of fields', () => {
    const store = createAppStore(memoryStorage());
    const seen: unknown[] = [];
    store.subscribe((s) => seen.push(s.activePanel));
    store.togglePanel();
    store.togglePanel();
    expect(seen).toEqual([null, 'properties', null]);
  });
});

describe('recent files', () => {
  const paths = (store: ReturnType<typeof createAppStore>) => get(store).recentFiles.map((f) => f.path);

  it('moves a listed path to the front with a new time', () => {
    let now = 1;
    const store = createAppStore(memoryStorage(), () => now++);
    store.addRecentFile('/a/x.vyr');
    store.addRecentFile('/a/y.vyr');
    store.addRecentFile('/a/x.vyr');
    expect(get(store).recentFiles).toEqual([
      { path: '/a/x.vyr', name: 'x.vyr', openedAt: 3 },
      { path: '/a/y.vyr', name: 'y.vyr', openedAt: 2 }
    ]);
  });

  it('keeps the newest ten and compares paths case-sensitively', () => {
    const store = createAppStore(memoryStorage());
    for (let i = 0; i < 11; i++) store.addRecentFile(`/f${i}.vyr`);
    expect(paths(store)).toHaveLength(10);
    expect(paths(store)[0]).toBe('/f10.vyr');
    expect(paths(store)).not.toContain('/f0.vyr');
    store.addRecentFile('/F10.vyr');
    expect(paths(store).slice(0, 2)).toEqual(['/F10.vyr', '/f10.vyr']);
  });
});
