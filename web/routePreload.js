import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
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

/** `adapter`, and then the route "/"'s chunks preloaded from `pages`/index.html. */
export function withRoutePreload(adapter, pages) {
  return {
    ...adapter,
    async adapt(builder) {
      await adapter.adapt(builder);
      // The client's node module that brings the one page component.
      const nodes = join(builder.config.kit.outDir, 'generated/client-optimized/nodes');
      const node = readdirSync(nodes).find((f) => readFileSync(join(nodes, f), 'utf8').includes('src/routes/+page.svelte'));
      const manifest = JSON.parse(readFileSync(join(builder.getClientDirectory(), '.vite/manifest.json'), 'utf8'));
      const key = Object.keys(manifest).find((k) => node && k.endsWith(`/generated/client-optimized/nodes/${node}`));
      if (!key) throw new Error('route preload: the chunk of the route "/" is not in the manifest');
      const index = join(pages, 'index.html');
      const html = readFileSync(index, 'utf8');
      const base = builder.config.kit.paths.base;
      const chunks = [...staticImports(manifest, key)];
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
