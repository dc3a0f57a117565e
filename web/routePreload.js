import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

// The client asks for the route's chunk only after its start and app modules have run, at the
// end of a chain of imports. This adapter wrapper lists that chunk, every chunk it imports and
// their style sheets as preloads in the written index.html, so the web view fetches them from
// the start.

function staticImports(manifest, key, seen = new Set()) {
  if (seen.has(key) || !manifest[key]) return seen;
  seen.add(key);
  for (const next of manifest[key].imports ?? []) staticImports(manifest, next, seen);
  return seen;
}

// SvelteKit builds one client entry per node, named "nodes/<index>": the root layout is node 0
// and the root error page node 1, so with the app's one route the one further node is its page.
const ROOT_NODES = 2;

function routeNode(manifest) {
  const pages = Object.keys(manifest).filter((key) => {
    const node = /^nodes\/(\d+)$/.exec(manifest[key].name ?? '');
    return manifest[key].isEntry && node && Number(node[1]) >= ROOT_NODES;
  });
  if (pages.length !== 1) throw new Error(`route preload: expected the one page node of the route "/", found ${pages.length}`);
  return pages[0];
}

/** `adapter`, and then the route "/"'s chunks preloaded from `pages`/index.html. */
export function withRoutePreload(adapter, pages) {
  return {
    ...adapter,
    async adapt(builder) {
      await adapter.adapt(builder);
      const routes = builder.routes.map((r) => r.id);
      if (routes.join() !== '/') throw new Error(`route preload: expected the one route "/", found ${routes.join(', ')}`);
      const manifest = JSON.parse(readFileSync(join(builder.getClientDirectory(), '.vite/manifest.json'), 'utf8'));
      const index = join(pages, 'index.html');
      const html = readFileSync(index, 'utf8');
      const base = builder.config.kit.paths.base;
      const chunks = [...staticImports(manifest, routeNode(manifest))];
      const tags = [
        ...chunks.map((k) => [`${base}/${manifest[k].file}`, 'rel="modulepreload"']),
        ...chunks.flatMap((k) => manifest[k].css ?? []).map((file) => [`${base}/${file}`, 'rel="preload" as="style"'])
      ]
        .filter(([href]) => !html.includes(`href="${href}"`))
        .map(([href, rel]) => `\t\t<link href="${href}" ${rel}>\n`);
      writeFileSync(index, html.replace(/\s*<\/head>/, `\n${tags.join('')}  </head>`));
    }
  };
}
