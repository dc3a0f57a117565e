import { sveltekit } from '@sveltejs/kit/vite';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  plugins: [sveltekit()],
  server: { port: 1420, strictPort: true },
  build: {
    // The shell serves the site from memory, so a large chunk costs no download. The editor's
    // page chunk carries bpmn-js (about 600 kB); the limit still flags a chunk that doubles.
    chunkSizeWarningLimit: 1200,
    // Rolldown's note that plugins took most of the time: SvelteKit's writing of the site does,
    // and nothing in it is ours to act on.
    rolldownOptions: { checks: { bundlerTimings: false } }
  },
  resolve: process.env.VITEST ? { conditions: ['browser'] } : undefined,
  test: {
    // The page tests (e2e/*.test.ts) are Playwright's.
    include: ['tests/**/*.test.ts'],
    environment: 'node'
  }
});
