import adapter from '@sveltejs/adapter-static';
import { vitePreprocess } from '@sveltejs/vite-plugin-svelte';
import { withRoutePreload } from './routePreload.js';

// The native build writes to its own folders so it never races a developer's build.
const out = process.env.VYR_WEB_OUT ?? 'build';
const kitOut = process.env.VYR_KIT_OUT ?? '.svelte-kit';

/** @type {import('@sveltejs/kit').Config} */
export default {
  preprocess: vitePreprocess(),
  kit: {
    outDir: kitOut,
    adapter: withRoutePreload(adapter({ pages: out, assets: out, fallback: 'index.html', strict: true }), out),
    // A fixed name keeps two builds of the same sources byte-identical.
    version: { name: '0.3.2' },
    output: { bundleStrategy: 'split' }
  }
};
